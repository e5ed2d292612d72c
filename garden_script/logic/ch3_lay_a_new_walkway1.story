function RunScript()
	ShowText("reza", {text = "AiTalk_ch3_lay_a_new_walkway_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
