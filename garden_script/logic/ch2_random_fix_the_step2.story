function RunScript()
	WalkToPoint("reza", {x = "3700", y = "3100", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_look", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	WalkToPoint("reza", {x = "3850", y = "2950", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_consider", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	AddLastAction()
end
