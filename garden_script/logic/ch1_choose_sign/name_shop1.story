function RunScript()
	ShowText("reza1", {text = "AiTalk_ch1_choose_sign/name_shop_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
