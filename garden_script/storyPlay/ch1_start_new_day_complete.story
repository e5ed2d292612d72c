function RunScript()
	ExcuteRepair("reza", {questId = "ch1_start_new_day", state = "complete", auto = "true"})
	MoveCameraToPoint("reza", {x = "4700", y = "6000", time = "1.5", canvScale = "0.55", delay = "1.5"})
	AddLastAction()
end
