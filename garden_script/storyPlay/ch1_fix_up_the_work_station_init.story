function RunScript()
	SetBirdToPoint("reza", {x = "4900", y = "6200", skin = "", animation = "", delay = "0"})
	WalkToPoint("reza", {x = "5300", y = "6060", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "5500", y = "5850", time = "1", canvScale = "0.65", delay = "1"})
	ExcuteRepair("reza", {questId = "ch1_fix_up_the_work_station", state = "init", auto = "true"})
	PlayBuildingEffect("reza", {effects = {{effect = "dynamicAppear", id = {"1_033","1_032",}, delay = "0.3"},}})
	StartDrama("reza", {id = "ch1_fix_up_the_work_station_init"})
	AddLastAction()
end
