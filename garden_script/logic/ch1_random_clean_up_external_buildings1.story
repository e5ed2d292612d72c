function RunScript()
	WalkToPoint("reza1", {x = "5250", y = "6800", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza1", {animation = "UR_look", loop = "-1", skin = "default", dir = "1", name = "reza1"})
	WalkToPoint("reza1", {x = "4850", y = "6450", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza1", {animation = "DL_consider2", loop = "-1", skin = "default", dir = "1", name = "reza1"})
	ShowText("reza1", {text = "AiTalk_ch1_random_clean_up_external_buildings_talk_1", delay = "2.5"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
