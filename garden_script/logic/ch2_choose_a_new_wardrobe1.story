function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_choose_a_new_wardrobe_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
