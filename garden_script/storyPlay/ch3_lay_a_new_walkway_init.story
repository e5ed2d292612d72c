function RunScript()
	MoveCameraToPoint("reza", {x = "2800", y = "3850", time = "1.5", canvScale = "0.6", delay = "1.5"})
	WalkToPoint("reza", {x = "2650", y = "3900", speed = "150", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("reza", {animation = "DL_consider", loop = "-1", skin = "apron", dir = "1", name = "reza"})
	StartDrama("reza", {id = "ch3_lay_a_new_walkway_init"})
	AddCheckPoint("reza", {event = "drama", step = "3", info = "end"})
	AddLastAction()
end
