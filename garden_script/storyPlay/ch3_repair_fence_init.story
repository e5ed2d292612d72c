function RunScript()
	MoveCameraToPoint("reza", {x = "1750", y = "3800", time = "1.5", canvScale = "0.6", delay = "1.5"})
	WalkToPoint("Dovaz", {x = "1800", y = "3760", speed = "100", straight = "0", animation = "", skin = "", delay = "0", aniName = "walk"})
	WalkToPoint("Murrow", {x = "1850", y = "3880", speed = "100", straight = "0", animation = "", skin = "", delay = "0", aniName = "walk"})
	PlayAnimation("", {animation = "UL_look", loop = "-1", skin = "default", dir = "1", name = "", aniName = "look"})
	PlayAnimation("", {animation = "DL_consider", loop = "-1", skin = "default", dir = "1", name = "", aniName = "think"})
	StartDrama("reza", {id = "ch3_repair_fence_init"})
	AddLastAction()
end
