function RunScript()
	ShowText("jasmine", {text = "AiTalk_ch3_whole_words_Jasmine_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
