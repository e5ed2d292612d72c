function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_cover_the_floorboard_with_a_rug_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
