function RunScript()
	MoveCameraToPoint("reza", {x = "4700", y = "3080", time = "1", canvScale = "0.7", delay = "1"})
	StartDrama("reza", {id = "ch2_repair_banister_init"})
	ExcuteRepair("reza", {questId = "ch2_repair_the_banister", state = "init", auto = "true"})
	AddLastAction()
end
