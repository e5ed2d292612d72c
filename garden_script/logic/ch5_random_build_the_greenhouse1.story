function RunScript()
	WalkToPoint("reza", {x = "8280", y = "2295", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	WalkToPoint("reza", {x = "8010", y = "2475", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_consider", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch5_random_build_the_greenhouse_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
