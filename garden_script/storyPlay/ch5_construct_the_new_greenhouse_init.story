function RunScript()
	MoveCameraToPoint("reza", {x = "8412", y = "2024", time = "1.5", canvScale = "0.55", delay = "1.5"})
	WalkToPoint("reza", {x = "8325", y = "2272.5", speed = "200", straight = "0", animation = "", skin = "", delay = "0"})
	WalkToPoint("george", {x = "8190", y = "2250", speed = "200", straight = "0", animation = "", skin = "", delay = "0"})
	StartDrama("reza", {id = "ch5_construct_the_greenhouse_init"})
	AddLastAction()
end
