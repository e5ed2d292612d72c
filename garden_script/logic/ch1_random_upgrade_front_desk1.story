function RunScript()
	WalkToPoint("reza", {x = "4500", y = "6250", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UR_consider", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	WalkToPoint("reza", {x = "4700", y = "6650", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza", {text = "AiTalk_ch1_random_upgrade_front_desk_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
