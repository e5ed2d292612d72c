function RunScript()
	ShowText("reza", {text = "AiTalk_ch2_unjam_drawer_of_vanity_tabale_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
