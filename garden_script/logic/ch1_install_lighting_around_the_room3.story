function RunScript()
	ShowText("lily", {text = "AiTalk_ch1_install_lighting_around_the_room_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
