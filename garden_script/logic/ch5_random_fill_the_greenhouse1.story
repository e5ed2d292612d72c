function RunScript()
	WalkToPoint("reza", {x = "8325", y = "2317.5", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UL_look", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch5_random_fill_the_greenhouse_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
