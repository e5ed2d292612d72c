function RunScript()
	ShowText("reza", {text = "AiTalk_ch3_catch_the_piglet_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
