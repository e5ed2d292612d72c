function RunScript()
	WalkToPoint("reza", {x = "5400", y = "6300", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_happy", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	WalkToPoint("reza", {x = "4400", y = "5650", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_look", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch1_random_replace_the_floor_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
