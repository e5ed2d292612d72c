function RunScript()
	WalkToPoint("reza", {x = "6525", y = "2947.5", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	WalkToPoint("reza", {x = "6750", y = "3015", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_consider", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch5_random_decorate_the_pond_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
