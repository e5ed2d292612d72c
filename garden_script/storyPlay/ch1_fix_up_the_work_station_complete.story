function RunScript()
	SetBirdToPoint("reza", {x = "5200", y = "6060", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "5200", y = "5900", time = "1", canvScale = "0.65", delay = "1"})
	ExcuteRepair("reza", {questId = "ch1_fix_up_the_work_station", state = "complete", auto = "true"})
	ShowBuildingEffect("reza", {id = {"1_033",}})
	ShowText("reza", {text = "BirdText_fix_up_the_work_station_1", delay = "1.5"})
	StartDrama("reza", {id = "ch1_fix_up_the_work_station"})
	AddLastAction()
end
