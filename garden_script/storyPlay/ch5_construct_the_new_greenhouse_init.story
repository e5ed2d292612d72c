function RunScript()
	MoveCameraToPoint("reza", {x = "8412", y = "2024", time = "1.5", canvScale = "0.55", delay = "1.5"})
	WalkToPoint("reza", {x = "8330", y = "2260", speed = "200", straight = "0", animation = "", skin = "", delay = "0"})
	WalkToPoint("george", {x = "8200", y = "2240", speed = "200", straight = "0", animation = "", skin = "", delay = "0"})
	StartDrama("reza", {id = "ch5_construct_the_greenhouse_init"})
	AddLastAction()
end
