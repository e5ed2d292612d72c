function RunScript()
	ShowText("reza", {text = "AiTalk_ch1_upgrade_front_desk_and_work_station_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
