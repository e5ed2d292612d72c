function RunScript()
	WalkToPoint("reza", {x = "3780", y = "3060", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_fix_the_steps_talk_1", delay = "2.5"})
	PlayAnimation("reza", {animation = "DL_perspiration", loop = "-1", delay = "2.5", skin = "apron", dir = "-1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
