function RunScript()
	ShowText("kiko", {text = "AiTalk_ch1_install_lighting_around_the_room_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
