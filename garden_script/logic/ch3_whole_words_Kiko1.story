function RunScript()
	ShowText("kiko", {text = "AiTalk_ch3_whole_words_Kiko_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
