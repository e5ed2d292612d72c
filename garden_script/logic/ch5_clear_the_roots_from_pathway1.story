function RunScript()
	ShowText("reza", {text = "AiTalk_ch5_clear_the_roots_from_pathway_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
