function RunScript()
	ShowText("jasmine", {text = "AiTalk_ch3_have_tea_with_jaz_talk_3", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
