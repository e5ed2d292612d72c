function RunScript()
	WalkToPoint("reza", {x = "4950", y = "6050", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_happy", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	WalkToPoint("reza", {x = "5250", y = "6800", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch1_random_upgrade_front_desk_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
