function RunScript()
	WalkToPoint("reza", {x = "8600", y = "5000", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_look", loop = "-1", skin = "default", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch4_random_gazebo_talk_1", delay = "2.5"})
	PlayAnimation("reza", {animation = "DL_joy", loop = "-1", delay = "2.5", skin = "default", dir = "1", name = "reza"})
	Spawn("reza", {len = 2})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
