function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_repair_the_window_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
