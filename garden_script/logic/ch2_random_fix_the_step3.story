function RunScript()
	WalkToPoint("reza", {x = "3500", y = "3000", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DR_perspiration", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	WalkToPoint("reza", {x = "3900", y = "3050", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "UL_consider2", loop = "-1", skin = "apron", dir = "-1", name = "reza"})
	AddLastAction()
end
