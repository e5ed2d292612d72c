function RunScript()
	ShowText("reza", {text = "AiTalk_ch1_stock_the_shelves_with_flowers_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
