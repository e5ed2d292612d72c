function RunScript()
	MoveCameraToPoint("reza", {x = "8700", y = "7000", time = "1.2", canvScale = "0.5", delay = "1.2"})
	StartDrama("reza", {id = "ch4_clear_the_overgrowth_init"})
	AddLastAction()
end
