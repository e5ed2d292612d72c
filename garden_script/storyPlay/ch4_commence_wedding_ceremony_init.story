function RunScript()
	MoveCameraToPoint("reza", {x = "8400", y = "6400", time = "2.5", canvScale = "0.45", delay = "2.5"})
	StartDrama("reza", {id = "ch4_commence_wedding_ceremony_init"})
	AddLastAction()
end
