function RunScript()
	ShowText("george", {text = "AiTalk_ch3_whole_words_George_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
