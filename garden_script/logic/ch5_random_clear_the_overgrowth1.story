function RunScript()
	WalkToPoint("reza", {x = "6975", y = "3262.5", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UL_look", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch5_random_clear_the_overgrowth_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
