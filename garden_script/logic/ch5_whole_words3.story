function RunScript()
	ShowText("reza", {text = "AiTalk_ch5_whole_words_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
