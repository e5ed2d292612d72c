function RunScript()
	WalkToPoint("reza1", {x = "4400", y = "5650", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza1", {animation = "DL_consider2", loop = "-1", skin = "default", dir = "1", name = "reza1"})
	WalkToPoint("reza1", {x = "4500", y = "6250", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	ShowText("reza1", {text = "AiTalk_ch1_random_clean_up_external_buildings_talk_2", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
