function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_uncover_the_bed_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
