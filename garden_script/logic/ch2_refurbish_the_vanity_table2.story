function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_refurbish_the_vanity_table_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
