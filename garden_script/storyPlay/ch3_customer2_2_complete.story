function RunScript()
	MoveCameraToPoint("reza", {x = "3000", y = "3600", time = "2", canvScale = "0.5", delay = "0"})
	WalkToPoint("olivia", {x = "1870", y = "3926", speed = "150", straight = "0", animation = "", skin = "", delay = "0"})
	ExcuteRepair("reza", {questId = "ch3_customer2_2", state = "complete", auto = "true"})
	RemoveBird("olivia")
	AddLastAction()
end
