function RunScript()
	WalkToPoint("reza", {x = "4700", y = "6650", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_happy", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	WalkToPoint("reza", {x = "5600", y = "5850", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_look", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	ShowText("reza", {text = "AiTalk_ch1_random_choose wall design_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
