function RunScript()
	ShowText("reza", {text = "AiTalk_ch3_whole_words_Reza_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
