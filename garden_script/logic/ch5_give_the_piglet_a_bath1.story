function RunScript()
	ShowText("reza", {text = "AiTalk_ch5_give_the_piglet_a_bath_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
