function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_tidy_up_the_room_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
