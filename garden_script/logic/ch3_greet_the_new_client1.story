function RunScript()
	ShowText("reza", {text = "AiTalk_ch3_greet_the_new_client_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
