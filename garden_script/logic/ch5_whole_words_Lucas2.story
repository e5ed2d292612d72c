function RunScript()
	ShowText("lucas", {text = "AiTalk_ch5_whole_words_Lucas_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
