function RunScript()
	WalkToPoint("reza", {x = "3720", y = "2780", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch2_random_refurbish_vanity_table_talk_1", delay = "2.5"})
	PlayAnimation("reza", {animation = "UL_look", loop = "-1", delay = "2.5", skin = "apron", dir = "-1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
