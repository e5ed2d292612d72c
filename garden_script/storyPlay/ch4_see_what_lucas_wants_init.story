function RunScript()
	MoveCameraToPoint("reza", {x = "7100", y = "4450", time = "1", canvScale = "0.55", delay = "1"})
	StartDrama("reza", {id = "ch4_see_what_lucas_wants_init"})
	AddCheckPoint("reza", {event = "drama", step = "1"})
	HideDrama("reza")
	ShowDrama("reza")
	AddLastAction()
end
