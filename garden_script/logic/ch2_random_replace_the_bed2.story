function RunScript()
	WalkToPoint("reza", {x = "4550", y = "2650", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_replace_the_bed_talk_2", delay = "2.5"})
	PlayAnimation("reza", {animation = "UR_consider2", loop = "-1", delay = "2.5", skin = "apron", dir = "-1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
