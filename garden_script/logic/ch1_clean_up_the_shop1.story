function RunScript()
	ShowText("reza1", {text = "AiTalk_ch1_clean_up_the_shop_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
